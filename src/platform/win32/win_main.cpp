/*
 * The process's entry point, which only hands over to RunWinMain.
 */
#include "platform/win32/win_main.h"

int main(int argc, char** argv)
{
    return RunWinMain(argc, argv);
}
