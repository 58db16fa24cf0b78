// The main program tavora.
#include <app/startup.h>

int main(int argc, char **argv)
{
    return tavoraMain(argc, argv);
}
