// Fuzz target: the terminal's key decoding. The input arrives on standard input (a pipe closed after
// it) and is read as keys, escape sequences and UTF-8 decoded, until the input ends; inputs of odd
// length are read as lines through the menus' line editor (GETSTRING) instead. The input is also
// given to the sequence decoder as one sequence. Like the platform tests, it uses the layer's internal
// reset of the input for a replaced standard input.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fuzz_harness.h"
#include "platform/internal.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 60000) return 0;  // must fit into the pipe before anyone reads
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fds[1], data + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    close(fds[1]);
    dup2(fds[0], STDIN_FILENO);
    close(fds[0]);
    platform::terminal_reset_input();

    if (size % 2 == 0) {
        while (platform::key_ready()) platform::key_wait();
    } else {
        std::string line;
        for (size_t lines = 0; !platform::keys_ended(); ++lines) {
            if (lines > size) std::abort();  // every line uses up at least one key
            GETSTRING(line, 40);
        }
    }
    (void)platform::decode_escape(std::string_view(reinterpret_cast<const char*>(data), size));

    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    close(null);
    platform::terminal_reset_input();
    return 0;
}
