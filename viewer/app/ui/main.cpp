// Lumeno: the viewer of the texture suite.
#include "lumeno_app.h"

int main(int argc, char** argv) {
    return lumeno::RunLumeno(argc, argv);
}
