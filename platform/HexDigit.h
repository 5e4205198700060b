// The value of one hexadecimal digit, either case. Stateless; any thread.
#ifndef ZVTL_PLATFORM_HEXDIGIT_H
#define ZVTL_PLATFORM_HEXDIGIT_H

class HexDigit {
public:
    // 0 to 15, or -1 when c is not a hexadecimal digit.
    static int value(char c);
};

#endif
