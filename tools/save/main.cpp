#include <iostream>
int main() { std::cerr << "tavrindo-save: not built yet\n"; return 1; }
