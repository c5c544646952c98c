#pragma once

// The VST2 bank header that the VST3 plug-in writes in front of its state, so that a host can
// hand the state of the VST2 build to the VST3 build and back. Every field is a big-endian
// 32-bit integer; the bank is followed directly by the plug-in's state chunk.
//
// The framework includes this file inside its own namespace: no includes here.

struct fxBank
{
    int chunkMagic;    // "CcnK"
    int byteSize;      // size of everything after this field, chunk included
    int fxMagic;       // "FBCh": a bank that carries one opaque chunk
    int version;       // 2
    int fxID;          // the plug-in code
    int fxVersion;     // the plug-in version
    int numPrograms;
    char future[128];  // reserved, zero

    struct
    {
        struct
        {
            int size;      // bytes in the chunk
            char chunk[8]; // first bytes of the chunk, which runs on past the header
        } data;
    } content;
};

// The chunk starts 160 bytes into the bank.
static_assert (sizeof (int) == 4, "fxBank fields are 32 bits");
static_assert (sizeof (fxBank) == 160 + 8, "fxBank layout");
