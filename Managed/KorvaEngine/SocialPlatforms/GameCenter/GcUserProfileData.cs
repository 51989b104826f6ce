using System.Runtime.InteropServices;

namespace KorvaEngine.SocialPlatforms.GameCenter
{
    // A player as the engine hands it over; the layout is shared with the engine.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcUserProfileData
    {
        public string userName;
        public string userID;
        public int isFriend;
        public Texture2D image;

        public UserProfile ToUserProfile()
        {
            return new UserProfile(userName, userID, isFriend == 1, UserState.Offline, image);
        }

        // Stores the profile at position number; a number outside the array is logged.
        public void AddToArray(ref UserProfile[] array, int number)
        {
            if (array.Length > number && number >= 0)
                array[number] = ToUserProfile();
            else
                Debug.Log("Index number out of bounds when setting user data");
        }
    }
}
