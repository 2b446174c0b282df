# Sources of engine/store, added to the engine library.
