// A library that the test leaves out of its program's folder.
__declspec(dllexport) int AbsentLibraryValue() { return 1; }
