# One line per fuzz target: mavelin_fuzzer(<name> LIBS <libraries>); the source is <name>_fuzzer.cpp.
mavelin_fuzzer(language LIBS appservices)
mavelin_fuzzer(skin LIBS appservices)
mavelin_fuzzer(settings LIBS appservices)
