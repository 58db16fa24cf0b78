// A library that loads but has no relay entry: the relay thread must find nothing to run in it.
extern "C" __attribute__((visibility("default"))) int notTheRelayEntry(int value)
{
    return value + 1;
}
