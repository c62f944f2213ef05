// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for writing a batch's output: reads a file whole into memory, then writes it to
// standard output in pieces as ruvo-setzen does, and prints the seconds of the writes alone.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    FILE *file = argc > 1 ? fopen(argv[1], "rb") : NULL;
    struct stat status;
    if (!file || fstat(fileno(file), &status) != 0)
        return 1;
    char *bytes = malloc((size_t)status.st_size + 1);
    if (!bytes || fread(bytes, 1, (size_t)status.st_size, file) != (size_t)status.st_size)
        return 1;
    const size_t piece = 256 * 1024;
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (size_t done = 0; done < (size_t)status.st_size;) {
        size_t left = (size_t)status.st_size - done;
        ssize_t written = write(STDOUT_FILENO, bytes + done, left < piece ? left : piece);
        if (written <= 0)
            return 1;
        done += (size_t)written;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    fprintf(stderr, "%.6f\n",
            (double)(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9);
    return 0;
}
