using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Builds avatars at run time from a game object's hierarchy. A failed build logs why and
    // returns an avatar that is not valid.
    public class AvatarBuilder
    {
        public AvatarBuilder()
        {
        }

        public static Avatar BuildHumanAvatar(GameObject go, HumanDescription monoHumanDescription)
        {
            return BuildHumanAvatar(go, ref monoHumanDescription);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern Avatar BuildHumanAvatar(GameObject go, ref HumanDescription monoHumanDescription);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Avatar BuildGenericAvatar(GameObject go, string rootMotionTransformName);
    }
}
