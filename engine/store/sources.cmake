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
list(APPEND ENGINE_DEPS SQLite::SQLite3)
