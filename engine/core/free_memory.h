#pragma once

namespace bb {

/// Hands the heap's free pages back to the system. The C library keeps memory that was freed
/// for later use; after a scene has gone, most of it stays unused by the next one, yet counts
/// in the process's resident memory until it is returned. Does nothing where the C library has
/// no such call.
void ReturnFreedMemory();

}  // namespace bb
