/* A C client of the installed package: the lifetime header compiles as C. */
#include <stdio.h>
#include <zvtlhost/Lifetime.h>

static void onLogLine(int level, const char* line) {
    (void)level;
    (void)line;
}

int main(void) {
    if (!initZvtlhost(onLogLine)) {
        return 1;
    }
    zvtlSetLogLevel(3);
    if (zvtlGetLogLevel() != 3 || !terminateZvtlhost()) {
        return 1;
    }
    puts("C client: ok");
    return 0;
}
