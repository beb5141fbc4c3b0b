/* Defines a C function that takes nothing and returns 1. */
int base(void) { return 1; }
