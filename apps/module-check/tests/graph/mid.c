/* Defines a C function that takes nothing and returns 2. */
int mid(void) { return 2; }
