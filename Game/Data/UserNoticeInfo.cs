// The user notice of the title's request 11: the popup's two texts, the platforms it is for (a
// comma-separated list) and two bounds.
public class UserNoticeInfo
{
    public string text = "";
    public string title = "";
    public string body = "";
    public string platforms = "";
    public long firstBound;
    public long secondBound;
}
