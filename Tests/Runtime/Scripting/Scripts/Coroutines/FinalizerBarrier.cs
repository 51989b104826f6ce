// Objects with a finalizer each, left unreachable: a collection then gives the runtime's finalizer
// thread something pending, so that GC.WaitForPendingFinalizers waits until that thread has run
// them and with them whatever it was still running from earlier collections.
public class FinalizerBarrier
{
    ~FinalizerBarrier() {}

    public static void Drop()
    {
        // Several: a reference left in a register or a stack slot keeps only the last alive.
        for (int i = 0; i < 8; ++i)
            new FinalizerBarrier();
    }
}
