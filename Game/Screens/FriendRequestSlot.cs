using System.Collections;
using KorvaEngine;

// A friend request in a list: the friend's name (their id when the label's font cannot print it),
// the state marks, and an answer button that asks to accept (request 3027) or decline (3028).
public class FriendRequestSlot : MonoBehaviour
{
    // The slot object's name: the grid sorting by name orders the requests by id.
    public const string NameFormat = "request {0}";

    public UITexture gradeIcon;
    public UITexture picture;
    public GameObject clearStateMark;
    public GameObject setStateMark;
    public UILabel nameLabel;
    public GameObject answerButton;

    FriendEntry entry;

    public FriendEntry Entry { get { return entry; } }

    void Start()
    {
        if (answerButton == null)
            Debug.LogError(name + ": the friend request has no answer button");
        else
            UIEventListener.Get(answerButton).onClick = OnClickAnswer;
    }

    void OnDisable()
    {
        StopAllCoroutines();
    }

    public void SetEntry(FriendEntry friend)
    {
        entry = friend;
        if (friend == null)
            return;
        if (clearStateMark != null)
            clearStateMark.SetActive(!friend.secondState);
        if (setStateMark != null)
            setStateMark.SetActive(friend.secondState);
        gameObject.name = string.Format(NameFormat, friend.id);
        StartCoroutine(ShowNameWhenReady());
    }

    // The name as soon as it is known; until then the label stays as it is.
    public IEnumerator ShowNameWhenReady()
    {
        while (entry != null && !entry.nameReady)
            yield return null;
        if (entry != null && nameLabel != null)
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, entry.displayName, entry.id);
    }

    public void OnClickAnswer(GameObject clicked)
    {
        if (entry == null)
            return;
        string friendId = entry.id;
        int friendNumber = entry.number;
        PopupController.GetInstance().ShowMessageWithTwoHandlers(entry.displayName,
            () => ServerConnectionManager.GetInstance().Request3027(friendId, friendNumber),
            () => ServerConnectionManager.GetInstance().Request3028(friendId, friendNumber));
    }
}
