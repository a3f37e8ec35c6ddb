// vovida: the signage program.
#include <vovida/programm/Programm.h>

int main(int argc, char** argv) { return vovida::VovidaStarten(argc, argv); }
