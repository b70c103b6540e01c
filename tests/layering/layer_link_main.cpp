// The program of a game folder's link check (see CMakeLists.txt): it never runs; what counts
// is that it links, with every object file of the folder in it.
int main() { return 0; }
