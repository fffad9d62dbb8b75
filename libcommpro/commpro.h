/*
 * Terminal communication library: one C interface over a TCP/IP link or a
 * serial line to a terminal device. Usable from C and C++.
 *
 * KAVEL_INIT opens a link and its session and returns a positive handle, or 0
 * when no link could be made. KAVEL_SENDCMD sends one command and waits for
 * its reply; the command word holds the command code on entry and the status
 * on return (COMMPRO_STATUS_OK on success). KAVEL_CLOSE ends the session and
 * the link. Handles are never reused within one process, and all three calls
 * may be made from several threads. The library prints and logs nothing.
 */
#ifndef QUILLON_LIBCOMMPRO_COMMPRO_H
#define QUILLON_LIBCOMMPRO_COMMPRO_H

#include <stdint.h>

#if defined(__GNUC__)
#define COMMPRO_API __attribute__((visibility("default")))
#else
#define COMMPRO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Transport module names, compared without regard to ASCII case. */
#define COMMPRO_MODULE_TCP "comms.dll"
#define COMMPRO_MODULE_SERIAL "rscomm.dll"

/* Command codes. */
enum {
    COMMPRO_CMD_SESSION_OPEN = 1,
    COMMPRO_CMD_SESSION_CLOSE = 2,
    COMMPRO_CMD_READ_OPTION = 11,
    COMMPRO_CMD_WRITE_OPTION = 12,
    COMMPRO_CMD_ENABLE_DEVICE = 1002,
    COMMPRO_CMD_DISABLE_DEVICE = 1003,
    COMMPRO_CMD_RESTART_DEVICE = 1004,
    COMMPRO_CMD_REFRESH_DATA = 1014
};

/* Statuses. 2000..2004 come from the device, 3001..3005 from the library. */
enum {
    COMMPRO_STATUS_OK = 2000,
    COMMPRO_STATUS_NO_SUCH_OPTION = 2001,
    COMMPRO_STATUS_UNKNOWN_COMMAND = 2002,
    COMMPRO_STATUS_REFUSED = 2003,
    COMMPRO_STATUS_STORE_FAILED = 2004,
    COMMPRO_STATUS_BAD_HANDLE = 3001,
    COMMPRO_STATUS_TIMEOUT = 3002,
    COMMPRO_STATUS_LINK_LOST = 3003,
    COMMPRO_STATUS_BAD_ARGUMENTS = 3004,
    COMMPRO_STATUS_REPLY_TOO_LARGE = 3005
};

/* Largest request or reply payload in bytes. */
#define COMMPRO_MAX_PAYLOAD 1024

/*
 * module:   COMMPRO_MODULE_TCP or COMMPRO_MODULE_SERIAL.
 * address:  TCP/IP: dotted IPv4 text (blanks and tabs ignored, no name
 *           look-up); serial: "COMn" or "\\.\COMn", n = 1..256, mapped to the
 *           environment variable COMMPRO_COMn, else /dev/ttyS<n-1>.
 * number:   TCP port 1..65535, or the device number 0..65535 on a serial line.
 * baud:     serial line rate, a standard rate 1200..921600; ignored for TCP/IP.
 * reserved1, reserved2: ignored.
 * Returns a positive handle, or 0 when no link or session could be made.
 */
COMMPRO_API int32_t KAVEL_INIT(const char* module, const char* address, int32_t number,
                               int32_t baud, int32_t reserved1, int32_t reserved2);

/*
 * Sends command *word with the first `length` bytes of `buf` as its payload
 * and waits at most `timeout_ms` (counted from the call's start) for the reply.
 * The reply's payload is copied to buf when it fits in `size` bytes.
 * *word receives the status on every path. Returns 0 when a reply arrived, -1
 * otherwise (also when `word` is null; then nothing else happens).
 */
COMMPRO_API int32_t KAVEL_SENDCMD(int32_t handle, uint16_t* word, char* buf, int32_t size,
                                  int32_t length, int32_t timeout_ms);

/*
 * Ends the session (waiting at most 200 ms for the device), closes the link
 * and forgets the handle. Returns 0, or -1 for an unknown or closed handle.
 */
COMMPRO_API int32_t KAVEL_CLOSE(int32_t handle);

#ifdef __cplusplus
}
#endif

#endif
