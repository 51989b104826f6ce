using System.Collections.Generic;

namespace KorvaNet
{
    // Peers and groups. The client follows the server's group notices only as far as the host
    // table goes; peer-to-peer routes are not built yet, so no peer is ever known.
    public partial class NetClient
    {
        readonly Dictionary<HostID, RemotePeer> m_Peers = new Dictionary<HostID, RemotePeer>();
        readonly Dictionary<HostID, List<HostID>> m_Groups = new Dictionary<HostID, List<HostID>>();

        // Any record of the peers map, garbage included.
        RemotePeer FindPeer(HostID id)
        {
            RemotePeer peer;
            return m_Peers.TryGetValue(id, out peer) ? peer : null;
        }

        RemotePeer FindLivingPeer(HostID id)
        {
            RemotePeer peer = FindPeer(id);
            return peer == null || peer.Garbage ? null : peer;
        }

        // The members of a group the client is in, or null when id is no such group.
        List<HostID> GroupMembers(HostID id)
        {
            List<HostID> members;
            return m_Groups.TryGetValue(id, out members) ? members : null;
        }

        bool SendToPeer(RemotePeer peer, SendFragments payload, SendOptions options, List<RemotePeer> relayed)
        {
            return false;
        }

        bool RelayThroughServer(List<RemotePeer> peers, SendFragments payload, SendOptions options)
        {
            return false;
        }

        int PeerCount { get { return m_Peers.Count; } }

        int DirectPeerCount { get { return 0; } }
    }
}
