using System;

namespace KorvaNet
{
    // An angle (radians) that turns towards its target at a bounded speed, the shorter way round.
    public class AngleFollower
    {
        const double TwoPi = 2 * Math.PI;
        static readonly double s_MinSpeed = Math.PI / 180 * (double)0.001f;

        double m_Current;
        double m_Target;
        double m_Speed = s_MinSpeed;

        public double Current
        {
            get { return m_Current; }
            set { m_Current = value; }
        }

        public double Target
        {
            get { return m_Target; }
            set { m_Target = value % TwoPi; }
        }

        // Radians per second.
        public double Speed
        {
            get { return m_Speed; }
            set { m_Speed = Math.Max(value, s_MinSpeed); }
        }

        public void Advance(double elapsedSeconds)
        {
            m_Current %= TwoPi;
            if (m_Current > m_Target + Math.PI)
                m_Current -= TwoPi;
            if (m_Current < m_Target - Math.PI)
                m_Current += TwoPi;
            double step = elapsedSeconds * m_Speed;
            double difference = m_Target - m_Current;
            if (difference < 0)
                m_Current += Math.Max(-step, difference);
            else
                m_Current += Math.Min(step, difference);
        }
    }
}
