namespace KorvaEngine.SocialPlatforms
{
    public class UserProfile : IUserProfile
    {
        // The identifier and name of a profile nobody filled yet.
        internal const string kPlaceholderID = "0";
        internal const string kPlaceholderName = "Uninitialized";

        protected string m_UserName;
        protected string m_ID;
        protected bool m_IsFriend;
        protected UserState m_State;

        public UserProfile()
        {
            m_UserName = kPlaceholderName;
            m_ID = kPlaceholderID;
            m_IsFriend = false;
            m_State = UserState.Offline;
        }

        public UserProfile(string name, string id, bool friend) : this(name, id, friend, UserState.Offline)
        {
        }

        public UserProfile(string name, string id, bool friend, UserState state)
        {
            m_UserName = name;
            m_ID = id;
            m_IsFriend = friend;
            m_State = state;
        }

        public string userName { get { return m_UserName; } }
        public string id { get { return m_ID; } }
        public bool isFriend { get { return m_IsFriend; } }
        public UserState state { get { return m_State; } }

        public void SetUserName(string name) { m_UserName = name; }
        public void SetUserID(string id) { m_ID = id; }
        public void SetIsFriend(bool value) { m_IsFriend = value; }
        public void SetState(UserState state) { m_State = state; }

        public override string ToString()
        {
            return id + " - " + userName + " - " + isFriend + " - " + state;
        }
    }
}
