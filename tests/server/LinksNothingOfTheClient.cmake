# Fails when the server binary needs SDL at run time or carries code of the engine: the server
# shares rules with the client only through lumora_common.
# cmake -DSERVER_BINARY=<path> -P LinksNothingOfTheClient.cmake
execute_process(COMMAND ldd ${SERVER_BINARY} OUTPUT_VARIABLE libraries RESULT_VARIABLE lddFailed)
if(lddFailed)
  message(FATAL_ERROR "ldd could not read ${SERVER_BINARY}")
endif()
string(REGEX MATCHALL "[^\n]*SDL[^\n]*" sdl "${libraries}")
if(sdl)
  message(FATAL_ERROR "lumora-server links SDL:\n${sdl}")
endif()

execute_process(COMMAND nm -C ${SERVER_BINARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE nmFailed)
if(nmFailed)
  message(FATAL_ERROR "nm could not read ${SERVER_BINARY}")
endif()
string(REGEX MATCHALL "[^\n]*[^A-Za-z0-9_]engine::[^\n]*" engine "${symbols}")
list(LENGTH engine count)
if(count GREATER 0)
  list(SUBLIST engine 0 5 shown)
  string(REPLACE ";" "\n" shown "${shown}")
  message(FATAL_ERROR "lumora-server contains ${count} engine:: symbols, among them:\n${shown}")
endif()
