/* SPDX-License-Identifier: LGPL-2.1-or-later */
/*
 * Terminal communication library: one C interface over a TCP/IP link or a
 * serial line to a terminal device. Usable from C and C++.
 *
 * KAVEL_INIT opens a link and its session and returns a positive handle, or 0
 * when no link could be made; KAVEL_LAST_OPEN_ERROR then says why.
 * KAVEL_SENDCMD sends one command and waits for its reply; the command word
 * holds the command code on entry and the status on return
 * (COMMPRO_STATUS_OK on success). KAVEL_CLOSE ends the session and the link.
 * Handles are never reused within one process, and all calls may be made
 * from several threads. The library prints and logs nothing.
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
 *           environment variable COMMPRO_COMn, else /dev/ttyS<n-1>; or the
 *           device's absolute path ("/dev/ttyUSB0", any text that starts
 *           with "/"), opened as given without looking at the environment.
 * number:   TCP port 1..65535, or the device number 0..65535 on a serial line.
 * baud:     serial line rate, a standard rate 1200..921600; ignored for TCP/IP.
 * reserved1, reserved2: ignored.
 * Returns a positive handle, or 0 when no link or session could be made.
 *
 * A serial device carries one link at a time: the library holds it
 * exclusively (flock on its descriptor and the line's exclusive mode) until
 * KAVEL_CLOSE, so a second KAVEL_INIT on the same device, from this program or
 * another, returns 0 at once without sending anything, and so does opening a
 * device that another program holds that way. The line's settings are saved
 * when the link opens and put back when it closes.
 */
COMMPRO_API int32_t KAVEL_INIT(const char* module, const char* address, int32_t number,
                               int32_t baud, int32_t reserved1, int32_t reserved2);

/*
 * Why the calling thread's most recent KAVEL_INIT returned 0, as an errno
 * value (strerror() describes it); 0 when that call returned a handle or the
 * thread has made none. Other threads' calls never change it. Values:
 *   EINVAL        a null or malformed module, address, number or baud rate
 *   ENOENT        the serial device is not present (also ENXIO, ENODEV)
 *   EACCES, EPERM no permission to open the serial device
 *   EBUSY         the serial device is in use: another link or program holds
 *                 it (exclusive mode or flock)
 *   ENOTTY        the path names something that is not a serial line
 *   ECONNREFUSED, EHOSTUNREACH, ENETUNREACH, ...  the TCP/IP connect failed
 *   ETIMEDOUT     the connect or the session open went unanswered
 *   ECONNRESET    the line was lost during the session open
 *   EPROTO        the device refused the session
 *   anything else: the system's reason, e.g. EIO or EMFILE
 */
COMMPRO_API int32_t KAVEL_LAST_OPEN_ERROR(void);

/*
 * KAVEL_INIT with the caller's bound on its waits: the connect and the session
 * open together take at most timeout_ms (1..4000), so a search over many
 * addresses is not held up by ones that never answer. Otherwise the same call;
 * a timeout_ms outside that range returns 0 with EINVAL.
 */
COMMPRO_API int32_t KAVEL_INIT_WITHIN(const char* module, const char* address, int32_t number,
                                      int32_t baud, int32_t timeout_ms);

/*
 * 1 when the calling thread's most recent KAVEL_INIT or KAVEL_INIT_WITHIN made
 * its transport (the peer took the TCP connection, or the serial line opened),
 * whether or not a session then opened; 0 otherwise. Together with
 * KAVEL_LAST_OPEN_ERROR it tells an address where something took the
 * connection but spoke no session from one where nothing listens.
 */
COMMPRO_API int32_t KAVEL_LAST_OPEN_REACHED(void);

/*
 * Sends command *word with the first `length` bytes of `buf` as its payload
 * and waits at most `timeout_ms` (counted from the call's start) for the reply.
 * The reply's payload is copied to buf when it fits in `size` bytes. The
 * library copies exactly the payload's bytes and does not terminate the text
 * in buf: it neither adds nor checks a zero byte, and bytes of buf after the
 * payload keep what they held. A reply to COMMPRO_CMD_READ_OPTION is meant to
 * end in a zero byte, but a caller that reads it as a C string zero-fills buf
 * before the call so that a device that leaves the zero out cannot make it
 * read past the reply.
 * *word receives the status on every path. Returns 0 when a reply arrived, -1
 * otherwise (also when `word` is null; then nothing else happens).
 * A serial line that hangs up while a call waits (an adapter pulled out) ends
 * the call at once with COMMPRO_STATUS_LINK_LOST.
 */
COMMPRO_API int32_t KAVEL_SENDCMD(int32_t handle, uint16_t* word, char* buf, int32_t size,
                                  int32_t length, int32_t timeout_ms);

/*
 * Ends the session (waiting at most 200 ms for the device), closes the link
 * and forgets the handle. Returns 0, or -1 for an unknown or closed handle.
 */
COMMPRO_API int32_t KAVEL_CLOSE(int32_t handle);

/*
 * A short English text for a status, for messages to a user: every status
 * above has one of its own ("no reply within the time-out" for
 * COMMPRO_STATUS_TIMEOUT); any other value gives "unknown status N". Never
 * null. The texts of the statuses above are static; an unknown status's text
 * lives in a buffer of the calling thread, kept until that thread's next call.
 */
COMMPRO_API const char* KAVEL_STATUS_TEXT(int32_t status);

#ifdef __cplusplus
}
#endif

#endif
