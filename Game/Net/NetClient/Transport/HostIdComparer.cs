using System.Collections.Generic;

namespace KorvaNet
{
    // Orders host ids ascending, as the send path sorts its host lists.
    public class HostIdComparer : IComparer<HostID>
    {
        public int Compare(HostID first, HostID second)
        {
            int a = (int)first;
            int b = (int)second;
            return a > b ? 1 : a == b ? 0 : -1;
        }
    }
}
