using System;

namespace KorvaNet
{
    // An application handler threw while the library delivered to it.
    public delegate void ExceptionHandler(HostID host, Exception exception);
}
