// The donor of a precompiled header: nothing to compile but the header.
