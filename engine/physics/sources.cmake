# Sources of engine/physics, added to the engine library.
list(APPEND ENGINE_SOURCES
  physics/collider.cpp
  physics/collider_bodies.cpp
  physics/contact_tracker.cpp
  physics/physics_queries.cpp
  physics/physics_world.cpp)
list(APPEND ENGINE_DEPS box2d::box2d)
