#include <iostream>

int main() {
    std::cerr << "sawfly-author: nothing to build yet\n";
    return 0;
}
