#pragma once
// The format80 chunk compression of the overlay packs.
//
// A command stream rebuilds one chunk of output. The first byte of each
// command decides what it does (counts and positions are unsigned, positions
// are offsets into the chunk's output):
//   0ccc pppp  p2        copy ccc + 3 bytes from pppp:p2 bytes back
//   1000 0000            end of the chunk's commands
//   10cc cccc  n bytes   copy the next n = cccccc (1..63) stream bytes
//   11cc cccc  lo hi     copy cccccc + 3 bytes from absolute position (0..61)
//   1111 1110  lo hi v   write v count times
//   1111 1111  lo hi lo hi   copy count bytes from absolute position
// Copies go one byte at a time, so a source that overlaps the bytes being
// written repeats them.
//
// A chunk sequence is chunks one after another, each a 4-byte header (the
// stream length in 3 bytes little-endian, then 0x20) and its stream.
#include "core/Progress.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quib {

// Runs the commands of `stream` into `out` until the end command, the end of
// the stream or the end of `out`, whichever comes first; a command that would
// run past `out` is cut off there. Returns how many bytes of `out` were
// produced (always a prefix); bytes after them are left untouched.
// Hostile streams are safe: a command whose parameters are cut off by the
// end of the stream ends the decoding, and a copy reads 0 for every source
// byte that has not been produced yet (before the start of the output, at or
// after the byte being written).
std::size_t format80_decodeInto(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out);

// Decodes as format80_decodeInto does, with the same result in `out`, and
// also tells why the stream is not a clean chunk: every command whole and
// inside the output, every copy taking bytes already produced, the end
// command as the last byte of the stream, and the output exactly filled.
// `problem` is emptied when it is clean.
std::size_t format80_decodeChecked(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out,
                                   std::string& problem);

// The same into a new buffer of `outputLength` bytes; bytes that the stream
// does not produce are 0.
std::vector<std::uint8_t> format80_decode(std::span<const std::uint8_t> stream, std::size_t outputLength);

// Encodes `source` as `chunkCount` chunks of source length / chunkCount
// bytes (the last chunk also takes any remainder), using only 4-byte paints
// for runs of five or more equal bytes and literal commands for everything
// else. Reports the whole percentage of the source done through `progress`
// whenever it changes. Returns the chunk sequence; its size
// is the total length. Nothing is produced for a chunk count below 1.
std::vector<std::uint8_t> format80_encode(std::span<const std::uint8_t> source, int chunkCount,
                                         const Progress& progress = {});

} // namespace quib
