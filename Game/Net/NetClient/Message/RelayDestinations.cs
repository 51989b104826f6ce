using System.Collections.Generic;

namespace KorvaNet
{
    // Destinations of one relayed multicast: members collected per relay host, and hosts
    // listed on their own.
    public class RelayDestinations
    {
        public readonly Dictionary<HostID, HostIdList> Groups = new Dictionary<HostID, HostIdList>();
        public readonly HostIdList Direct = new HostIdList();

        // Makes sure every host has an entry; member None adds nobody.
        public void AddGroupMembers(HostIdList hosts, HostID member)
        {
            for (int i = 0; i < hosts.Count; i++)
            {
                HostIdList entry;
                if (!Groups.TryGetValue(hosts[i], out entry))
                {
                    entry = new HostIdList();
                    Groups.Add(hosts[i], entry);
                }
                if (member != HostID.None)
                    entry.Add(member);
            }
        }

        public void AddDirect(HostID host)
        {
            Direct.Add(host);
        }

        public int TotalCount
        {
            get
            {
                int total = Groups.Count + Direct.Count;
                foreach (HostIdList entry in Groups.Values)
                    total += entry.Count;
                return total;
            }
        }
    }
}
