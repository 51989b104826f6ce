using System.Globalization;
using KorvaEngine;

// The friend requests still waiting for an answer, on a lobby button.
public class FriendRequestBadge : MonoBehaviour
{
    public GameObject badgeObject;
    public UILabel countLabel;

    void Update()
    {
        Refresh();
    }

    public void Refresh()
    {
        int count = FriendManager.GetInstance().GetRequestCount();
        if (badgeObject != null)
            badgeObject.SetActive(count > 0);
        if (countLabel != null)
            countLabel.text = count.ToString(CultureInfo.InvariantCulture);
    }
}
