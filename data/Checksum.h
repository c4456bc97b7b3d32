// Checksum64: the checksum of the program's own binary files (RANKORA.HIS). It is XXH64 with
// seed 0, a published 64-bit hash that reads eight bytes at a time in four lanes, so a file of a
// megabyte is checked in a tenth of a millisecond; any tool that knows XXH64 (xxh64sum) gives the
// same value.
#pragma once

#include <cstdint>
#include <span>

std::uint64_t Checksum64(std::span<const std::uint8_t> bytes);
