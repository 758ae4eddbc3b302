/* A library for RegisterOCX to register. */
#include <stdint.h>
#include <stdlib.h>

int32_t DllRegisterServer(void) {
    const int32_t failure = INT32_MIN, qualifiedSuccess = 1;
    return getenv("COM_SERVER_FAILS") ? failure : qualifiedSuccess;
}
