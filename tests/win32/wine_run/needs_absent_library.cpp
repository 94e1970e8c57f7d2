// Imports a library that is not there, so Wine's loader ends it before main.
__declspec(dllimport) int AbsentLibraryValue();

int main() { return AbsentLibraryValue(); }
