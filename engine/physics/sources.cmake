# Sources of engine/physics, added to the engine library.
