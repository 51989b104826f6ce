namespace KorvaNet
{
    // A list of host ids, as carried in messages, groups and relay bookkeeping.
    public class HostIdList : GrowableArray<HostID>
    {
        public new HostIdList Clone()
        {
            var copy = new HostIdList();
            CopyStateTo(copy);
            return copy;
        }
    }
}
