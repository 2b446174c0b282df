# Sources of engine/store, added to the engine library.
list(APPEND ENGINE_SOURCES
  store/value_table.cpp
  store/sqlite_database.cpp
  store/sqlite_key_value_store.cpp
  store/naive_sqlite_store.cpp
  store/folder_lock.cpp
  store/data_folder.cpp
  store/open_store.cpp
)
if(EMSCRIPTEN)
  list(APPEND ENGINE_SOURCES store/persistent_storage_web.cpp)
else()
  list(APPEND ENGINE_SOURCES store/persistent_storage.cpp)
endif()
list(APPEND ENGINE_DEPS SQLite::SQLite3)
