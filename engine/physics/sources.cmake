# Sources of engine/physics, added to the engine library.
list(APPEND ENGINE_SOURCES physics/physics_world.cpp)
list(APPEND ENGINE_DEPS box2d::box2d)
