// Linked with every object of one layout library and nothing but what that library links
// (app/Schichten.cmake): that it links at all is the check.
int main() { return 0; }
