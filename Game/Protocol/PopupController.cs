using System;
using KorvaEngine;

// The lobby's popups the connection manager opens. Only the lost-connection popup and the
// waiting popup are here so far.
public class PopupController : MonoBehaviour
{
    static PopupController instance;

    public PanelBase connectionLostPopup;
    public PanelBase waitingPopup;

    Action m_ConnectionLostAnswer;

    public static PopupController GetInstance()
    {
        if (instance == null)
            instance = (PopupController)FindObjectOfType(typeof(PopupController));
        if (instance == null)
            instance = new GameObject("PopupController").AddComponent<PopupController>();
        return instance;
    }

    void Awake()
    {
        instance = this;
    }

    void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    public bool IsConnectionLostShown() { return m_ConnectionLostAnswer != null; }

    public void ShowConnectionLost(Action onAnswer)
    {
        Debug.Log("connection to the game server lost");
        m_ConnectionLostAnswer = onAnswer;
        if (connectionLostPopup != null)
            connectionLostPopup.Open();
    }

    // The popup's button.
    public void AnswerConnectionLost()
    {
        Action answer = m_ConnectionLostAnswer;
        m_ConnectionLostAnswer = null;
        if (connectionLostPopup != null)
            connectionLostPopup.Close();
        if (answer != null)
            answer();
    }

    public void ShowPopupB()
    {
        if (waitingPopup != null)
            waitingPopup.Open();
    }

    public void ClosePopup()
    {
        if (waitingPopup != null)
            waitingPopup.Close();
    }
}
