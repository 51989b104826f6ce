using KorvaEngine;

// Five named sets of particle systems that scene events start together.
public class ParticleGroups : MonoBehaviour
{
    public ParticleSystem[] group1;
    public ParticleSystem[] group2;
    public ParticleSystem[] group3;
    public ParticleSystem[] group4;
    public ParticleSystem[] group5;

    public void PlayGroup1() { Play(group1); }
    public void PlayGroup2() { Play(group2); }
    public void PlayGroup3() { Play(group3); }
    public void PlayGroup4() { Play(group4); }
    public void PlayGroup5() { Play(group5); }

    static void Play(ParticleSystem[] group)
    {
        if (group == null)
            return;
        foreach (ParticleSystem system in group)
        {
            if (system != null)
                system.Play();
        }
    }
}
