/*
 * Hands the process arguments to app::runMain() and returns its exit status.
 */
#include "app/App.hpp"

int main(int argc, char** argv) { return app::runMain(argc, argv); }
