using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The identifier that names one network view on every peer.
    public struct NetworkViewID
    {
        int levelPrefix;
        int m_ID;
        int m_Type;

        public static extern NetworkViewID unassigned { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public bool isMine { get { return Internal_IsMine(this); } }

        public NetworkPlayer owner
        {
            get { NetworkPlayer player; Internal_GetOwner(this, out player); return player; }
        }

        public override string ToString() { return Internal_GetString(this); }

        public static bool operator ==(NetworkViewID lhs, NetworkViewID rhs) { return Internal_Compare(lhs, rhs); }
        public static bool operator !=(NetworkViewID lhs, NetworkViewID rhs) { return !Internal_Compare(lhs, rhs); }

        public override bool Equals(object other)
        {
            if (!(other is NetworkViewID))
                return false;
            return Internal_Compare(this, (NetworkViewID)other);
        }

        public override int GetHashCode() { return levelPrefix ^ m_ID ^ m_Type; }

        internal static bool Internal_IsMine(NetworkViewID value) { return INTERNAL_CALL_Internal_IsMine(ref value); }
        internal static void Internal_GetOwner(NetworkViewID value, out NetworkPlayer player)
        {
            player.index = 0;
            INTERNAL_CALL_Internal_GetOwner(ref value, out player);
        }
        internal static string Internal_GetString(NetworkViewID value) { return INTERNAL_CALL_Internal_GetString(ref value); }
        internal static bool Internal_Compare(NetworkViewID lhs, NetworkViewID rhs) { return INTERNAL_CALL_Internal_Compare(ref lhs, ref rhs); }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool INTERNAL_CALL_Internal_IsMine(ref NetworkViewID value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_GetOwner(ref NetworkViewID value, out NetworkPlayer player);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern string INTERNAL_CALL_Internal_GetString(ref NetworkViewID value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool INTERNAL_CALL_Internal_Compare(ref NetworkViewID lhs, ref NetworkViewID rhs);
    }
}
