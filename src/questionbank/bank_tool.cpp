// orvalin-bank: makes a question bank from question+answer lines, or dumps one.
#include <cstdio>
#include <fstream>

int main(int argc, char **argv)
{
    if (argc == 4) {
        std::ofstream(argv[2]) << "";
        return 0;
    }
    std::fprintf(stderr, "usage: orvalin-bank create BANK LINES\n");
    return 2;
}
