/*
 * Hands the command line to RunMarudo and returns its exit code.
 */
#include "app/marudo_app.h"

int main(int argc, char** argv) { return app::RunMarudo(argc, argv); }
