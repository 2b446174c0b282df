# Sources of engine/ui, added to the engine library.
