using KorvaEngine;

// The ball rumbles while it rolls on the lane, in a gutter or in the pit, louder the faster it
// goes, and falls silent once it stops or leaves the ground. A gutter ball, which touches no pin,
// is heard this way too.
public class BallRoll : MonoBehaviour
{
    // The speed (m/s) at which the rumble plays at the clip's own level.
    public float fullSpeed = 9.0f;
    public float minimumSpeed = 0.5f;

    AudioSource m_Source;
    Rigidbody m_Body;
    // Fixed steps since the ball last touched something other than a pin: contacts are reported
    // after each step, so 0 or 1 means it is on the ground now.
    int m_StepsOffGround = 2;

    void Awake()
    {
        m_Source = GetComponent<AudioSource>();
        m_Body = GetComponent<Rigidbody>();
    }

    void FixedUpdate()
    {
        if (m_StepsOffGround < 2)
            ++m_StepsOffGround;
    }

    void OnCollisionEnter(Collision collision) { Touch(collision); }

    void OnCollisionStay(Collision collision) { Touch(collision); }

    void Touch(Collision collision)
    {
        if (collision.gameObject.tag != "Pin")
            m_StepsOffGround = 0;
    }

    void Update()
    {
        float speed = m_Body.velocity.magnitude;
        if (m_StepsOffGround < 2 && speed >= minimumSpeed)
        {
            m_Source.volume = Mathf.Clamp01(speed / fullSpeed);
            if (!m_Source.isPlaying)
                m_Source.Play();
        }
        else if (m_Source.isPlaying)
            m_Source.Stop();
    }
}
